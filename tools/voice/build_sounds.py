#!/usr/bin/env python3
"""Makes every sound file of the folder NBKWAV from the voice script.

Speech comes from festival's HTS voice (flite when festival or the voice is
missing), shaped into the four mascot voices by sox, trimmed, resampled to
22050 Hz 16-bit mono and evened out in loudness. Music and effects come from
the tone synthesiser playing the score named on their line.

Files whose inputs have not changed since they were made are skipped: each
made file leaves a stamp (a hash of its script line, its voice, its score and
the builder) in the state folder. Work runs in parallel, and every file is
written under a temporary name and then renamed, so an interrupted build
never leaves a broken file behind.
"""

import argparse
import concurrent.futures
import hashlib
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

SAMPLE_RATE = 22050
HTS_VOICE = "cmu_us_slt_arctic_hts"
# Loudness of the speech while it sounds (pauses left out), in dBFS.
SPEECH_LEVEL_DB = -19.0
# Speech may last this long at most; a longer line is sped up to fit.
MAX_SPEECH_SECONDS = 3.9


@dataclass
class Line:
    name: str
    voice: str
    words: str
    where: str


@dataclass
class Voice:
    rate: float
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
        if len(fields) < 2:
            raise ScriptError("%s: a voice needs a name and a rate" % where)
        try:
            rate = float(fields[1])
        except ValueError:
            raise ScriptError("%s: the rate %r is not a number" % (where, fields[1]))
        voices[fields[0]] = Voice(rate, fields[2:], text)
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


def festival_works():
    """True when festival runs and has the HTS voice."""
    if not shutil.which("festival"):
        return False
    probe = "(if (member '%s (voice.list)) (print 'yes))" % HTS_VOICE
    try:
        done = subprocess.run(["festival", "--pipe"], input=probe, capture_output=True,
                              text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return "yes" in done.stdout


def pick_engine(wanted):
    if wanted != "auto":
        return wanted
    if festival_works():
        return "festival"
    if shutil.which("flite"):
        print("sounds: festival with %s is missing; using flite" % HTS_VOICE, file=sys.stderr)
        return "flite"
    raise ScriptError("neither festival nor flite is installed")


class Builder:
    def __init__(self, args):
        self.args = args
        self.out = args.out
        self.state = args.state
        self.here = os.path.dirname(os.path.abspath(args.script))
        self.voices = read_voices(args.voices)
        self.lines = read_script(args.script, self.voices)
        self.builder_digest = file_digest(os.path.abspath(__file__))
        self.tones_digest = file_digest(args.tones)
        self.engine = None

    # -- up to date or not -------------------------------------------------

    def key(self, line, engine):
        parts = [self.builder_digest, line.name, line.voice, line.words]
        if line.voice == "tones":
            parts += [self.tones_digest, file_digest(self.score_path(line))]
        else:
            parts += [engine, self.voices[line.voice].text]
        return hashlib.sha256("\n".join(parts).encode()).hexdigest()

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

    def stale_lines(self):
        """The lines to make; the speech engine is probed only when something is due."""
        self.engine = "flite" if self.args.engine == "flite" else "festival"
        if all(self.up_to_date(line, self.engine) for line in self.lines):
            return []
        self.engine = pick_engine(self.args.engine)
        return [line for line in self.lines if not self.up_to_date(line, self.engine)]

    def prune(self):
        """Removes sound files no line makes any more, and leftovers of interrupted runs."""
        names = {line.name for line in self.lines}
        for entry in os.listdir(self.out):
            path = os.path.join(self.out, entry)
            leftover = entry.startswith(".") and entry.endswith(".part")
            unknown = entry.lower().endswith(".wav") and entry not in names
            if os.path.isfile(path) and (leftover or unknown):
                os.remove(path)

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
        """Shapes raw speech into the mascot's voice and the file's format."""
        voice = self.voices[line.voice]
        shaped = os.path.join(work, line.name + ".shaped.wav")
        # Silence is cut from both ends (the second time on the reversed
        # sound), and the cut edges faded so that they cannot click.
        trim_start = ["silence", "1", "0.005", "-50d", "fade", "h", "0.004"]
        trim_end = ["silence", "1", "0.005", "-50d", "fade", "h", "0.012"]
        run(["sox", "-R", "-q", raw, "-t", "wav", "-e", "signed", "-b", "32", shaped,
             "highpass", "70", *trim_start, "reverse", *trim_end, "reverse",
             *voice.effects, "rate", "-v", str(SAMPLE_RATE), "channels", "1", "norm", "-3"])
        seconds = duration(shaped)
        tempo = []
        if seconds > MAX_SPEECH_SECONDS - 0.12:
            tempo = ["tempo", "-s", "%.3f" % (seconds / (MAX_SPEECH_SECONDS - 0.12))]
            print("sounds: %s is %.2f s long; sped up to fit" % (line.name, seconds),
                  file=sys.stderr)
        gain = SPEECH_LEVEL_DB - speech_level(shaped)
        part = self.part_path(line)
        run(["sox", "-R", "-q", shaped, "-t", "wav", "-e", "signed", "-b", "16", part,
             *tempo, "gain", "-l", "%.2f" % gain, "pad", "0.03", "0.08"])
        self.publish(line, part)

    def speak_batch(self, batch):
        """Speaks a batch of lines with one run of the engine, then finishes each."""
        with tempfile.TemporaryDirectory(prefix="numbrook-voice-") as work:
            raws = [os.path.join(work, "%d.raw.wav" % i) for i in range(len(batch))]
            if self.engine == "festival":
                speak_festival(batch, raws, self.voices, work)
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
        print("sounds: made %d of %d files with %s in %.1f s on %d workers"
              % (len(todo), len(self.lines), self.engine, time.monotonic() - start, jobs))
        return 1 if failures else 0


def split(items, count):
    """Splits items into count lists of nearly equal length."""
    if count <= 0:
        return []
    return [items[i::count] for i in range(count)]


def run(command):
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise ScriptError("%s failed: %s" % (os.path.basename(command[0]), done.stderr.strip()))


def scheme_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def speak_festival(batch, raws, voices, work):
    program = [
        "(voice_%s)" % HTS_VOICE,
        "(define (numbrook_say file words rate)",
        "  (set! hts_engine_params",
        "        (append %s::hts_engine_params (list (list \"-r\" rate))))" % HTS_VOICE,
        # Utterance does not evaluate its arguments, hence the eval.
        "  (utt.save.wave (utt.synth (eval (list 'Utterance 'Text words))) file 'riff))",
    ]
    for line, raw in zip(batch, raws):
        program.append("(numbrook_say %s %s %s)" % (
            scheme_string(raw), scheme_string(line.words), voices[line.voice].rate))
    script = os.path.join(work, "say.scm")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(program) + "\n")
    run(["festival", "-b", script])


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
    return float(sox_stats(path)["Length s"])


def speech_level(path):
    """RMS level in dBFS of the parts of path that are not pauses."""
    level = sox_stats(path, "silence", "1", "0.01", "-38d", "-1", "0.03", "-38d")
    value = level.get("RMS lev dB", "-inf")
    try:
        level_db = float(value)
    except ValueError:
        level_db = -math.inf
    return level_db if math.isfinite(level_db) else SPEECH_LEVEL_DB


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--script", required=True, help="the voice script")
    parser.add_argument("--voices", required=True, help="the voices table")
    parser.add_argument("--tones", required=True, help="the tone synthesiser")
    parser.add_argument("--out", required=True, help="the folder of the sound files")
    parser.add_argument("--state", required=True, help="the folder of the stamps")
    parser.add_argument("--engine", choices=("auto", "festival", "flite"), default="auto",
                        help="speech engine (default: festival when it has its voice)")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)),
                        help="parallel workers (default: all cores)")
    args = parser.parse_args()
    try:
        return Builder(args).run()
    except (ScriptError, OSError) as error:
        print("sounds: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
