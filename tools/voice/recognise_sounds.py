#!/usr/bin/python3
"""Asks a speech recogniser which phrase of the voice script each speech file says.

The recogniser (pocketsphinx with its en-us model) is given a grammar whose
only alternatives are the script's own phrases, so it answers with the phrase
that the file sounds most like: the fairest machine test of whether a
listener can tell which phrase it is. Each file is heard at 16 kHz, without
dither, normalised on its own, and with a quarter second of silence around
it, as a listener hears it between other sounds (the files themselves start
almost at once). Prints the share of files heard right by voice
and kind, the number words that were misheard, and every misheard file.

With --floor the run fails unless every voice is heard right in at least 95 %
of its files and no number word is misheard in more than 5 % of the files of
a voice that say it.
"""

import argparse
import concurrent.futures
import difflib
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from build_sounds import ScriptError, read_script, read_voices  # noqa: E402

MODEL = "/usr/share/pocketsphinx/model/en-us"
RECOGNISER_RATE = 16000
SILENCE_AROUND = "0.25"
VOICE_FLOOR = 0.95
NUMBER_WORD_CEILING = 0.05
SKIPPED = 77  # ctest's skip code: the sounds were not built

KINDS = [
    ("prompts", r"NB\d+\.WAV"),
    ("counts", r"2[5-8]\d\d\.(WAV|wav)"),
    ("problems", r"[asmd]\d\d\.WAV"),
    ("products", r"ma\d\d\.wav"),
    ("fractions", r"[qa]\d{4}\.WAV"),
    ("praise", r"(RED|GRN|YEL|BLU)9\d\.WAV"),
]
NUMBER_WORDS = set(
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen"
    " fifteen sixteen seventeen eighteen nineteen twenty thirty forty fifty sixty"
    " seventy eighty ninety".split())


def kind_of(name):
    for kind, pattern in KINDS:
        if re.fullmatch(pattern, name):
            return kind
    return "other"


def phrase_words(text):
    """The words of a script line as the recogniser spells them."""
    return re.sub(r"[^a-z' ]", " ", text.lower()).split()


def write_model_files(phrases, folder):
    """A grammar of the phrases and a dictionary of just their words."""
    grammar = os.path.join(folder, "phrases.gram")
    with open(grammar, "w") as f:
        f.write("#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = %s;\n"
                % " | ".join(" ".join(p) for p in sorted(phrases)))
    words = {w for p in phrases for w in p}
    found = set()
    dictionary = os.path.join(folder, "phrases.dict")
    with open(os.path.join(MODEL, "cmudict-en-us.dict")) as full, open(dictionary, "w") as f:
        for entry in full:
            word = entry.split(None, 1)[0]
            base = word.split("(", 1)[0]
            if base in words:
                f.write(entry)
                found.add(base)
    missing = words - found
    if missing:
        raise ScriptError("the recogniser's dictionary lacks %s" % ", ".join(sorted(missing)))
    return grammar, dictionary


decoder = None


def start_decoder(grammar, dictionary):
    global decoder
    from pocketsphinx import Decoder
    config = Decoder.default_config()
    config.set_string("-hmm", os.path.join(MODEL, "en-us"))
    config.set_string("-dict", dictionary)
    config.set_string("-jsgf", grammar)
    config.set_string("-logfn", os.devnull)
    config.set_boolean("-dither", False)
    config.set_float("-samprate", RECOGNISER_RATE)
    decoder = Decoder(config)


def hear(path):
    """The words the recogniser hears in one file."""
    samples = subprocess.run(
        ["sox", "-D", "-q", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-",
         "rate", "-v", str(RECOGNISER_RATE), "norm", "-1", "pad", SILENCE_AROUND, SILENCE_AROUND],
        check=True, capture_output=True).stdout
    decoder.start_utt()
    decoder.process_raw(samples, False, True)
    decoder.end_utt()
    hypothesis = decoder.hyp()
    return hypothesis.hypstr.split() if hypothesis else []


def misheard_words(said, heard):
    """The words of said that are not heard in their place."""
    matcher = difflib.SequenceMatcher(a=said, b=heard, autojunk=False)
    kept = set()
    for block in matcher.get_matching_blocks():
        kept.update(range(block.a, block.a + block.size))
    return {w for i, w in enumerate(said) if i not in kept}


def percent(right, total):
    return "%5.1f %%" % (100.0 * right / total) if total else "    -  "


def report(results, voices):
    """Prints the tables; returns the list of broken floors."""
    kinds = [k for k, _ in KINDS if any(r["kind"] == k for r in results)]
    cells = defaultdict(lambda: [0, 0])
    for r in results:
        for key in ((r["voice"], r["kind"]), (r["voice"], "all"), ("all", r["kind"]), ("all", "all")):
            cells[key][0] += r["said"] == r["heard"]
            cells[key][1] += 1
    columns = kinds + ["all"]
    print("heard right, by voice and kind (right/files):")
    print("%-8s" % "voice" + "".join("%-18s" % c for c in columns))
    for voice in voices + ["all"]:
        row = "%-8s" % voice
        for column in columns:
            right, total = cells[(voice, column)]
            row += "%-18s" % (("%d/%d %s" % (right, total, percent(right, total).strip()))
                              if total else "-")
        print(row)

    broken = []
    for voice in voices:
        right, total = cells[(voice, "all")]
        if total and right < VOICE_FLOOR * total:
            broken.append("%s is heard right in %s of its files" % (voice, percent(right, total)))
    print("\nnumber words misheard (files misheard/files saying it):")
    for voice in voices:
        saying, wrong = defaultdict(int), defaultdict(int)
        for r in results:
            if r["voice"] != voice:
                continue
            for word in set(r["said"]) & NUMBER_WORDS:
                saying[word] += 1
            for word in misheard_words(r["said"], r["heard"]) & NUMBER_WORDS:
                wrong[word] += 1
        listed = ", ".join("%s %d/%d" % (w, wrong[w], saying[w]) for w in sorted(wrong))
        print("%-8s%s" % (voice, listed or "none"))
        for word in sorted(wrong):
            if wrong[word] > NUMBER_WORD_CEILING * saying[word]:
                broken.append("%s mishears %r in %d of %d files" % (voice, word, wrong[word],
                                                                   saying[word]))
    misheard = [r for r in results if r["said"] != r["heard"]]
    print("\nmisheard files (%d):" % len(misheard))
    for r in sorted(misheard, key=lambda r: (r["voice"], r["name"])):
        print("  %-12s %-7s %-30s heard as %s" % (r["name"], r["voice"], " ".join(r["said"]),
                                                 " ".join(r["heard"]) or "(nothing)"))
    return broken


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--script", required=True, help="the voice script")
    parser.add_argument("--voices", required=True, help="the voices table")
    parser.add_argument("--sounds", required=True, help="the folder of the sound files")
    parser.add_argument("--jobs", type=int,
                        default=int(os.environ.get("NUMBROOK_JOBS", 0))
                        or len(os.sched_getaffinity(0)),
                        help="parallel recognisers (default: NUMBROOK_JOBS, else all cores)")
    parser.add_argument("--floor", action="store_true",
                        help="fail unless the voices are heard as well as they must be")
    args = parser.parse_args()
    if not os.path.isdir(args.sounds):
        print("recognise: %s was not built" % args.sounds)
        return SKIPPED
    try:
        voices = read_voices(args.voices)
        lines = [l for l in read_script(args.script, voices) if l.voice != "tones"]
    except (ScriptError, OSError) as error:
        print("recognise: %s" % error, file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="numbrook-recognise-") as work:
        try:
            model = write_model_files({tuple(phrase_words(l.words)) for l in lines}, work)
        except ScriptError as error:
            print("recognise: %s" % error, file=sys.stderr)
            return 1
        paths = [os.path.join(args.sounds, l.name) for l in lines]
        missing = [p for p in paths if not os.path.isfile(p)]
        if missing:
            print("recognise: missing %s" % ", ".join(missing), file=sys.stderr)
            return 1
        with concurrent.futures.ProcessPoolExecutor(
                max_workers=max(1, args.jobs), initializer=start_decoder,
                initargs=model) as pool:
            heard = list(pool.map(hear, paths, chunksize=8))
    results = [{"name": l.name, "voice": l.voice, "kind": kind_of(l.name),
                "said": phrase_words(l.words), "heard": h} for l, h in zip(lines, heard)]
    broken = report(results, list(voices))
    if args.floor and broken:
        print("\nrecognise: below the floor: %s" % "; ".join(broken), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
