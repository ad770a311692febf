"""The sound builder (tools/voice/build_sounds.py) on a script of two lines:
made speech is kept in its cache and taken from there, a changed voice is
made again, and a run of the speech leaves the tones' work alone."""

import os
import shutil
import subprocess
import sys

import pytest

TOOLS = os.environ.get("NUMBROOK_VOICE_TOOLS",
                       os.path.join(os.path.dirname(__file__), "../../../tools/voice"))
VOICES = os.environ.get("NUMBROOK_VOICES",
                        os.path.join(os.path.dirname(__file__), "../../../assets/voice/voices.txt"))
sys.path.insert(0, TOOLS)
import build_sounds  # noqa: E402

SCRIPT = "NB21101.WAV  yellow  Match the number!\n2506.WAV  red  Six.\n"


@pytest.fixture
def work(tmp_path):
    """A script, a copy of the voices, and an HTS engine that logs its calls."""
    real = shutil.which("hts_engine")
    if not real or not shutil.which("festival"):
        pytest.skip("festival and hts_engine make the speech")
    (tmp_path / "voice-script.txt").write_text(SCRIPT)
    shutil.copy(VOICES, tmp_path / "voices.txt")
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    engine = bin_dir / "hts_engine"
    engine.write_text('#!/bin/sh\necho "$*" >> "%s"\nexec "%s" "$@"\n' % (tmp_path / "calls", real))
    engine.chmod(0o755)
    return tmp_path


def build(work, out, cache=None, jobs="2", only="speech", speaker=None):
    env = dict(os.environ, PATH="%s:%s" % (work / "bin", os.environ["PATH"]),
               NUMBROOK_JOBS=jobs)
    (work / "calls").write_text("")
    done = subprocess.run(
        [sys.executable, os.path.join(TOOLS, "build_sounds.py"), "--only", only,
         "--script", str(work / "voice-script.txt"), "--voices", str(work / "voices.txt"),
         "--out", str(work / out / "NBKWAV"), "--state", str(work / out / "stamps"),
         "--cache", str(cache if cache is not None else work / "cache"),
         *(["--speaker", speaker] if speaker else [])],
        env=env, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done, (work / "calls").read_text().splitlines()


def sound(work, out, name):
    return (work / out / "NBKWAV" / name).read_bytes()


def test_another_build_takes_the_speech_from_the_cache(work):
    _, calls = build(work, "first")
    assert len(calls) == 2
    _, calls = build(work, "second")
    assert calls == []
    for name in ("NB21101.WAV", "2506.WAV"):
        assert sound(work, "second", name) == sound(work, "first", name)


def test_a_changed_voice_is_made_again_and_the_others_are_not(work):
    build(work, "out")
    before = sound(work, "out", "2506.WAV")
    voices = work / "voices.txt"
    voices.write_text(voices.read_text().replace("red     0.80  -4.5", "red     0.80  -5.5"))
    _, calls = build(work, "out")
    assert len(calls) == 1 and "-fm -5.5" in calls[0]
    assert sound(work, "out", "2506.WAV") != before


def test_the_speaker_speaks_a_batch_as_the_engine_program_does(tmp_path):
    speaker = os.environ.get("NUMBROOK_SPEAKER")
    if not speaker:
        pytest.skip("numbrook_speak is built where the HTS engine library is")
    hts_voice = build_sounds.hts_voice_file()
    if not hts_voice:
        pytest.skip("festival with its HTS voice makes the labels")
    voices = build_sounds.read_voices(VOICES)
    # One batch, one loaded voice: each line's rate, pitch and alpha are its own.
    batch = [build_sounds.Line("a", "blue", "Four plus five.", "1"),
             build_sounds.Line("b", "red", "Six.", "2"),
             build_sounds.Line("c", "blue", "Seven.", "3")]
    made = {}
    for tool in (speaker, None):
        work = tmp_path / ("speaker" if tool else "program")
        work.mkdir()
        raws = [str(work / ("%s.wav" % line.name)) for line in batch]
        build_sounds.speak_festival(batch, raws, voices, hts_voice, tool, str(work))
        made[tool] = [open(raw, "rb").read() for raw in raws]
    assert made[speaker] == made[None]
    assert len(set(made[speaker])) == 3


def test_a_cache_that_cannot_be_written_costs_only_time(work):
    blocked = work / "not-a-folder"
    blocked.write_text("")
    done, calls = build(work, "out", cache=blocked)
    assert len(calls) == 2
    assert "cannot keep" in done.stderr
    assert os.path.getsize(work / "out" / "NBKWAV" / "2506.WAV") > 44


@pytest.mark.parametrize("jobs, workers", [("3", 3), ("", len(os.sched_getaffinity(0)))])
def test_the_job_count_comes_from_numbrook_jobs(work, jobs, workers):
    done, _ = build(work, "out", jobs=jobs)
    assert "on %d workers" % workers in done.stdout


def test_the_speech_leaves_the_unfinished_files_of_the_tones_alone(work):
    folder = work / "out" / "NBKWAV"
    folder.mkdir(parents=True)
    theirs, mine = folder / ".Right.wav.99999.part", folder / ".2506.WAV.99999.part"
    theirs.write_text("")
    mine.write_text("")
    with open(work / "voice-script.txt", "a") as f:
        f.write("Right.wav  tones  right.score\n")
    build(work, "out")
    assert theirs.exists()
    assert not mine.exists()


@pytest.mark.parametrize("line, error", [
    ("red 0.8", "needs a name, a rate, a pitch and an alpha"),
    ("red 0.8 low 0.5", "must be numbers"),
])
def test_a_voice_line_that_is_not_whole_is_refused(tmp_path, line, error):
    path = tmp_path / "voices.txt"
    path.write_text(line + "\n")
    with pytest.raises(build_sounds.ScriptError, match=error):
        build_sounds.read_voices(str(path))


@pytest.mark.parametrize("sox_format, seconds", [
    (["-b", "16"], 0.25),
    (["-e", "signed", "-b", "32"], 0.5),  # written with an extensible format chunk
])
def test_the_duration_is_read_from_the_file(tmp_path, sox_format, seconds):
    if not shutil.which("sox"):
        pytest.skip("sox makes the files")
    path = str(tmp_path / "tone.wav")
    subprocess.run(["sox", "-n", "-r", "22050", *sox_format, path, "synth", str(seconds), "sine",
                    "440"], check=True)
    assert build_sounds.duration(path) == pytest.approx(seconds, abs=1 / 22050)
