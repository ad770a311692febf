#!/usr/bin/env python3
"""Makes every sound file of the folder NBKWAV from the voice script.

Speech comes from festival's HTS voice (flite when festival or the voice is
missing), each mascot made at synthesis by its own rate, pitch and all-pass
constant, then trimmed, resampled to 22050 Hz 16-bit mono and evened out in
loudness by sox. Music and effects come from the tone synthesiser playing the
score named on their line.

Files whose inputs have not changed since they were made are skipped: each
made file leaves a stamp (a hash of its script line, its voice, its score and
the builder) in the state folder. Made speech is also kept in a cache outside
the build (under $XDG_CACHE_HOME/numbrook, or ~/.cache/numbrook), by the same
hash less the file's name, so that another clone or a clean build takes it
from there. Work runs in parallel, and every file is written under a
temporary name and then renamed, so an interrupted build never leaves a
broken file behind.
"""

import argparse
import concurrent.futures
import hashlib
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

SAMPLE_RATE = 22050
HTS_VOICE = "cmu_us_slt_arctic_hts"
# Loudness of the speech while it sounds (pauses left out), in dBFS.
SPEECH_LEVEL_DB = -19.5
# Speech may last this long at most; a longer line is sped up to fit.
MAX_SPEECH_SECONDS = 3.9
# Silence before and after the speech: little before, so that it is heard as
# soon as it is played, more after, so that the next sound does not run on.
LEAD_SECONDS = 0.001
TAIL_SECONDS = 0.08
# The cache keeps the most recently used files up to this size.
CACHE_BYTES = 256 << 20


@dataclass
class Line:
    name: str
    voice: str
    words: str
    where: str


@dataclass
class Voice:
    rate: float
    semitones: float
    alpha: float
    effects: list = field(default_factory=list)
    text: str = ""


class ScriptError(Exception):
    pass


def read_table(path):
    """Yields (where, text) for each line that is not blank or a comment."""
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            text = text.strip()
            if not text or text.startswith("#"):
                continue
            yield "%s:%d" % (path, number), text


def read_voices(path):
    voices = {}
    for where, text in read_table(path):
        fields = text.split()
        if len(fields) < 4:
            raise ScriptError("%s: a voice needs a name, a rate, a pitch and an alpha" % where)
        try:
            rate, semitones, alpha = (float(f) for f in fields[1:4])
        except ValueError:
            raise ScriptError("%s: rate, pitch and alpha must be numbers" % where)
        voices[fields[0]] = Voice(rate, semitones, alpha, fields[4:], text)
    return voices


def read_script(path, voices):
    lines, seen = [], {}
    for where, text in read_table(path):
        fields = text.split(None, 2)
        if len(fields) < 3:
            raise ScriptError("%s: a line needs a name, a voice and words" % where)
        name, voice, words = fields
        if name in seen:
            raise ScriptError("%s: %s is already made at %s" % (where, name, seen[name]))
        if voice != "tones" and voice not in voices:
            raise ScriptError("%s: no voice called %r" % (where, voice))
        seen[name] = where
        lines.append(Line(name, voice, words, where))
    return lines


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def hts_voice_file():
    """The HTS voice file of festival's voice; None when festival, the voice or
    the HTS engine is missing."""
    if not shutil.which("festival") or not shutil.which("hts_engine"):
        return None
    probe = ("(if (member '{0} (voice.list)) (begin (voice_{0})"
             " (print (cadr (assoc_string \"-m\" {0}::hts_engine_params)))))").format(HTS_VOICE)
    try:
        done = subprocess.run(["festival", "--pipe"], input=probe, capture_output=True,
                              text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return None
    found = done.stdout.strip().strip('"')
    return found if found and os.path.isfile(found) else None


def pick_engine(wanted):
    """The speech engine, and the HTS voice file when it is festival."""
    if wanted != "flite":
        voice_file = hts_voice_file()
        if voice_file:
            return "festival", voice_file
        if wanted == "festival":
            raise ScriptError("festival with %s and hts_engine are needed" % HTS_VOICE)
    if shutil.which("flite"):
        if wanted == "auto":
            print("sounds: festival with %s or hts_engine is missing; using flite" % HTS_VOICE,
                  file=sys.stderr)
        return "flite", None
    raise ScriptError("neither festival nor flite is installed")


class Builder:
    def __init__(self, args):
        self.args = args
        self.out = args.out
        self.state = args.state
        self.cache = args.cache
        self.here = os.path.dirname(os.path.abspath(args.script))
        self.voices = read_voices(args.voices)
        self.lines = read_script(args.script, self.voices)
        self.builder_digest = file_digest(os.path.abspath(__file__))
        self.tones_digest = file_digest(args.tones) if args.tones else ""
        self.engine = None
        self.hts_voice = None

    # -- up to date or not -------------------------------------------------

    def made_from(self, line, engine):
        """What makes the sound of a line, its file name aside."""
        parts = [self.builder_digest, line.voice, line.words]
        if line.voice == "tones":
            parts += [self.tones_digest, file_digest(self.score_path(line))]
        else:
            parts += [engine, self.voices[line.voice].text]
        return hashlib.sha256("\n".join(parts).encode()).hexdigest()

    def key(self, line, engine):
        return hashlib.sha256((line.name + "\n" + self.made_from(line, engine)).encode()).hexdigest()

    def score_path(self, line):
        return os.path.join(self.here, line.words)

    def stamp_path(self, line):
        return os.path.join(self.state, line.name + ".stamp")

    def up_to_date(self, line, engine):
        try:
            with open(self.stamp_path(line)) as f:
                stamp = f.read().strip()
        except OSError:
            return False
        return os.path.isfile(os.path.join(self.out, line.name)) and stamp == self.key(line, engine)

    def chosen(self):
        """The lines this run makes: speech, tones or both."""
        only = self.args.only
        return [line for line in self.lines
                if only == "all" or (line.voice == "tones") == (only == "tones")]

    def stale_lines(self):
        """The lines to make; the speech engine is probed only when speech is due."""
        self.engine = "flite" if self.args.engine == "flite" else "festival"
        stale = [line for line in self.chosen() if not self.up_to_date(line, self.engine)]
        if not any(line.voice != "tones" for line in stale):
            return stale
        self.engine, self.hts_voice = pick_engine(self.args.engine)
        return [line for line in self.chosen() if not self.up_to_date(line, self.engine)]

    def prune(self):
        """Removes sound files no line makes any more, and leftovers of interrupted runs
        of the lines this run makes (another run may be making the others)."""
        names = {line.name for line in self.lines}
        mine = {line.name for line in self.chosen()}
        for entry in os.listdir(self.out):
            path = os.path.join(self.out, entry)
            leftover = entry.startswith(".") and entry.endswith(".part") and \
                entry[1:].rsplit(".", 2)[0] in mine
            unknown = entry.lower().endswith(".wav") and entry not in names
            if os.path.isfile(path) and (leftover or unknown):
                os.remove(path)

    # -- the cache of made speech ----------------------------------------------

    def cache_path(self, line):
        return os.path.join(self.cache, self.made_from(line, self.engine) + ".wav")

    def from_cache(self, line):
        """Takes the line's sound from the cache; False when it is not there."""
        if not self.cache:
            return False
        cached, part = self.cache_path(line), self.part_path(line)
        try:
            shutil.copyfile(cached, part)
            os.utime(cached)
        except OSError:
            return False
        self.publish(line, part)
        return True

    def to_cache(self, line, made):
        if not self.cache:
            return
        cached = self.cache_path(line)
        part = "%s.%d.part" % (cached, os.getpid())
        try:
            os.makedirs(self.cache, exist_ok=True)
            shutil.copyfile(made, part)
            os.replace(part, cached)
        except OSError as error:  # a cache that cannot be written only costs time
            print("sounds: cannot keep %s in %s: %s" % (line.name, self.cache, error),
                  file=sys.stderr)

    def trim_cache(self):
        """Keeps the cache to CACHE_BYTES, the least recently used files out first."""
        try:
            entries = [e for e in os.scandir(self.cache) if e.is_file()]
        except OSError:
            return
        entries.sort(key=lambda e: e.stat().st_mtime, reverse=True)
        total = 0
        for entry in entries:
            total += entry.stat().st_size
            if total > CACHE_BYTES:
                try:
                    os.remove(entry.path)
                except OSError:
                    pass

    # -- making one file -----------------------------------------------------

    def publish(self, line, part):
        """Moves a finished temporary file into place, then stamps it."""
        os.replace(part, os.path.join(self.out, line.name))
        stamp = self.stamp_path(line)
        with open(stamp + ".part", "w") as f:
            f.write(self.key(line, self.engine) + "\n")
        os.replace(stamp + ".part", stamp)

    def part_path(self, line):
        return os.path.join(self.out, ".%s.%d.part" % (line.name, os.getpid()))

    def make_tones(self, line):
        part = self.part_path(line)
        run([self.args.tones, self.score_path(line), part, str(SAMPLE_RATE)])
        self.publish(line, part)

    def finish_speech(self, line, raw, work):
        """Trims raw speech and brings it into the file's format and loudness."""
        voice = self.voices[line.voice]
        shaped = os.path.join(work, line.name + ".shaped.wav")
        # Silence is cut from both ends (the second time on the reversed
        # sound), and the cut edges faded so that they cannot click. The
        # start is cut where 10 ms stand out of the engine's noise, 47 dB
        # below the peak: the soft start of an "s" or an "f" stays, and the
        # speech is heard as soon as it is played. The end is cut after the
        # last 20 ms above 52 dB below the peak, which keeps the weak release
        # of a final "t" and leaves out lone clicks of the noise.
        trim_start = ["norm", "-3", "silence", "1", "0.01", "-50d", "fade", "h", "0.004"]
        trim_end = ["silence", "1", "0.02", "-55d", "fade", "h", "0.012"]
        run(["sox", "-R", "-q", raw, "-t", "wav", "-e", "signed", "-b", "32", shaped,
             "highpass", "70", *trim_start, "reverse", *trim_end, "reverse",
             *engine_effects(self.engine, voice), "rate", "-v", str(SAMPLE_RATE),
             "channels", "1", "norm", "-3"])
        seconds = duration(shaped)
        tempo = []
        if seconds > MAX_SPEECH_SECONDS - LEAD_SECONDS - TAIL_SECONDS:
            tempo = ["tempo", "-s",
                     "%.3f" % (seconds / (MAX_SPEECH_SECONDS - LEAD_SECONDS - TAIL_SECONDS))]
            print("sounds: %s is %.2f s long; sped up to fit" % (line.name, seconds),
                  file=sys.stderr)
        gain = SPEECH_LEVEL_DB - speech_level(shaped)
        part = self.part_path(line)
        run(["sox", "-R", "-q", shaped, "-t", "wav", "-e", "signed", "-b", "16", part,
             *tempo, "gain", "-l", "%.2f" % gain, "pad", str(LEAD_SECONDS), str(TAIL_SECONDS)])
        self.to_cache(line, part)
        self.publish(line, part)

    def speak_batch(self, batch):
        """Speaks a batch of lines with one run of the engine, then finishes each."""
        batch = [line for line in batch if not self.from_cache(line)]
        if not batch:
            return
        with tempfile.TemporaryDirectory(prefix="numbrook-voice-") as work:
            raws = [os.path.join(work, "%d.raw.wav" % i) for i in range(len(batch))]
            if self.engine == "festival":
                speak_festival(batch, raws, self.voices, self.hts_voice, self.args.speaker, work)
            else:
                for line, raw in zip(batch, raws):
                    speak_flite(line, raw, self.voices[line.voice])
            for line, raw in zip(batch, raws):
                if not os.path.isfile(raw) or os.path.getsize(raw) <= 44:
                    raise ScriptError("%s: the speech engine made nothing" % line.where)
                self.finish_speech(line, raw, work)

    # -- the whole run ---------------------------------------------------------

    def run(self):
        os.makedirs(self.out, exist_ok=True)
        os.makedirs(self.state, exist_ok=True)
        self.prune()
        todo = self.stale_lines()
        if not todo:
            return 0
        start = time.monotonic()
        speech = [line for line in todo if line.voice != "tones"]
        tones = [line for line in todo if line.voice == "tones"]
        if tones and not self.args.tones:
            raise ScriptError("making %s needs the tone synthesiser (--tones)" % tones[0].name)
        jobs = max(1, self.args.jobs)
        # A few batches per worker keep every core busy to the end.
        batches = split(speech, min(len(speech), jobs * 3))
        failures = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            work = {pool.submit(self.make_tones, line): [line] for line in tones}
            work.update({pool.submit(self.speak_batch, batch): batch for batch in batches})
            for done in concurrent.futures.as_completed(work):
                try:
                    done.result()
                except (ScriptError, subprocess.CalledProcessError, OSError, KeyError,
                        ValueError) as error:
                    failures.append((work[done], error))
        for lines, error in failures:
            print("sounds: failed to make %s: %s" % (", ".join(l.name for l in lines), error),
                  file=sys.stderr)
        if speech and self.cache:
            self.trim_cache()
        engine = " with %s" % self.engine if speech else ""
        print("sounds: made %d of %d files%s in %.1f s on %d workers"
              % (len(todo), len(self.lines), engine, time.monotonic() - start, jobs))
        return 1 if failures else 0


def split(items, count):
    """Splits items into count lists of nearly equal length."""
    if count <= 0:
        return []
    return [items[i::count] for i in range(count)]


def run(command, given=None):
    done = subprocess.run(command, input=given, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True)
    if done.returncode != 0:
        raise ScriptError("%s failed: %s" % (os.path.basename(command[0]), done.stderr.strip()))


def scheme_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def speak_festival(batch, raws, voices, hts_voice, speaker, work):
    """Festival reads the lines into HTS labels, which the HTS engine speaks
    in each mascot's voice: its rate, its pitch shift (semitones) and its
    all-pass constant (a larger one than the voice's own lowers the formants,
    as a larger speaker's are)."""
    labels = [os.path.join(work, "%d.lab" % i) for i in range(len(batch))]
    program = [
        "(voice_%s)" % HTS_VOICE,
        # Only the labels are wanted from festival, not its waveform.
        "(Parameter.set 'Synth_Method (lambda (utt) utt))",
        "(define (numbrook_labels file words)",
        # Utterance does not evaluate its arguments, hence the eval.
        "  (let ((utt (utt.synth (eval (list 'Utterance 'Text words))))",
        "        (out (fopen file \"w\")))",
        "    (mapcar (lambda (label) (format out \"%s\\n\" label))",
        "            (hts_dump_feats_string_list utt hts_feats_list))",
        "    (fclose out)))",
    ]
    for line, label in zip(batch, labels):
        program.append("(numbrook_labels %s %s)" % (scheme_string(label), scheme_string(line.words)))
    script = os.path.join(work, "labels.scm")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(program) + "\n")
    run(["festival", "-b", script])
    if speaker:
        # One run for the whole batch: loading the voice takes a third of a
        # line's time.
        jobs = []
        for line, label, raw in zip(batch, labels, raws):
            voice = voices[line.voice]
            jobs.append("\t".join(map(str, (voice.rate, voice.semitones, voice.alpha, label, raw))))
        run([speaker, hts_voice], "".join(job + "\n" for job in jobs))
        return
    for line, label, raw in zip(batch, labels, raws):
        voice = voices[line.voice]
        run(["hts_engine", "-m", hts_voice, "-r", str(voice.rate), "-fm", str(voice.semitones),
             "-a", str(voice.alpha), "-ow", raw, label])


def engine_effects(engine, voice):
    """The sox effects of a voice; flite, which cannot shift its pitch, has it done here."""
    if engine == "flite" and voice.semitones:
        return ["pitch", "%d" % round(100 * voice.semitones), *voice.effects]
    return voice.effects


def speak_flite(line, raw, voice):
    run(["flite", "-voice", "slt", "--setf", "duration_stretch=%.3f" % (1 / voice.rate),
         "-t", line.words, "-o", raw])


def sox_stats(path, *effects):
    """The values that sox's stats effect reports for path, by their names."""
    done = subprocess.run(["sox", path, "-n", *effects, "stats"], check=True,
                          capture_output=True, text=True)
    values = {}
    for row in done.stderr.splitlines():
        label, _, value = row.rpartition(" ")
        if label.strip():
            values[label.strip()] = value
    return values


def duration(path):
    """Seconds of sound in a WAV file, read from its chunks."""
    rate = block = frames = None
    with open(path, "rb") as f:
        riff, _, wave = struct.unpack("<4sI4s", f.read(12))
        if riff != b"RIFF" or wave != b"WAVE":
            raise ScriptError("%s is not a WAV file" % path)
        while frames is None:
            head = f.read(8)
            if len(head) < 8:
                raise ScriptError("%s has no sound" % path)
            chunk, size = struct.unpack("<4sI", head)
            if chunk == b"fmt ":
                _, _, rate, _, block = struct.unpack("<HHIIH", f.read(14))
                f.seek(size - 14 + size % 2, os.SEEK_CUR)
            elif chunk == b"data":
                if not rate or not block:
                    raise ScriptError("%s has no format before its sound" % path)
                frames = size // block
            else:
                f.seek(size + size % 2, os.SEEK_CUR)
    return frames / rate


def speech_level(path):
    """RMS level in dBFS of the parts of path that are not pauses."""
    level = sox_stats(path, "silence", "1", "0.01", "-38d", "-1", "0.03", "-38d")
    value = level.get("RMS lev dB", "-inf")
    try:
        level_db = float(value)
    except ValueError:
        level_db = -math.inf
    return level_db if math.isfinite(level_db) else SPEECH_LEVEL_DB


def default_jobs():
    try:
        return int(os.environ.get("NUMBROOK_JOBS", ""))
    except ValueError:
        return len(os.sched_getaffinity(0))


def default_cache():
    home = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(home, "numbrook", "sounds")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--script", required=True, help="the voice script")
    parser.add_argument("--voices", required=True, help="the voices table")
    parser.add_argument("--tones", help="the tone synthesiser (needed for music and effects)")
    parser.add_argument("--out", required=True, help="the folder of the sound files")
    parser.add_argument("--state", required=True, help="the folder of the stamps")
    parser.add_argument("--speaker",
                        help="numbrook_speak, which speaks many labels a run (else hts_engine)")
    parser.add_argument("--engine", choices=("auto", "festival", "flite"), default="auto",
                        help="speech engine (default: festival when it has its voice)")
    parser.add_argument("--only", choices=("all", "speech", "tones"), default="all",
                        help="make only the speech, or only the music and effects")
    parser.add_argument("--cache", default=default_cache(),
                        help="the folder of made speech kept between builds ('' for none)")
    parser.add_argument("--jobs", type=int, default=default_jobs(),
                        help="parallel workers (default: NUMBROOK_JOBS, else all cores)")
    args = parser.parse_args()
    try:
        return Builder(args).run()
    except (ScriptError, OSError) as error:
        print("sounds: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
