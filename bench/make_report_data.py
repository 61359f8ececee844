#!/usr/bin/env python3
"""Writes a quiz source and a score file of many attempts for the report
benchmarks (report_cost.sh): QUESTIONS questions, most of them choice
questions, with TYPED fill-in and MATCHING matching questions among them,
and ATTEMPTS recorded attempts whose answers depend on a made-up ability, so
that the figures have a spread and the discrimination index some meaning.

usage: make_report_data.py FOLDER [--questions 350] [--attempts 32000]
                           [--typed 0] [--matching 0] [--seed 1]
                           [--source QUIZ.toml]
Writes FOLDER/quiz.toml and FOLDER/QUIZ.SCR. With --source, the questions
are those of the given quiz source (survey, choice, fill-in and matching
questions told apart as the tool does) and only the score file is written.
"""
import argparse
import random
import re
import tomllib
import struct
from pathlib import Path

FIXED_WIDTHS = [20, 3, 3, 3, 5, 5, 9]
CHOICE, TYPED = 2, 21
LETTERS = "ABCDE"
WRONG_WORDS = ["LYON", "MILAN", "OSLO", "BERN", "RIGA", "KIEV", "ROME", "PARIS", "MADRID", "VIENNA"]


def kinds_of(questions, typed, matching):
    # Typed and matching questions spread evenly among the choice questions.
    kinds = ["choice"] * questions
    step = max(1, questions // max(1, typed + matching))
    at = step // 2
    for k in ["typed"] * typed + ["matching"] * matching:
        kinds[at % questions] = k
        at += step
    return kinds


def kinds_of_source(path):
    # (kind, key, answer count) of each question of a quiz source.
    out = []
    for q in tomllib.loads(Path(path).read_text())["question"]:
        text = re.sub(r"\[[^\]]*\]", "", q["text"])
        key = q.get("key", "A")
        answers = len(re.findall(r"(?:^|\s)[A-T][)}]", text))
        if key == "Z":
            out.append(("survey", key, answers))
        elif "FITB" in text.upper():
            out.append(("typed", key, answers))
        elif "\\" in text:
            out.append(("matching", key, answers))
        else:
            out.append(("choice", key, answers))
    return out


def source_of(kinds):
    out = ["title = 'BENCH'", "course = 'Bench'", ""]
    for i, kind in enumerate(kinds, 1):
        out.append("[[question]]")
        if kind == "choice":
            out.append(f"key = '{LETTERS[i % 5]}'")
            answers = " ".join(f"{l}) answer {l.lower()} of question {i}" for l in LETTERS)
            out.append(f"text = 'Question {i}: which answer is right? {answers}'")
        elif kind == "typed":
            out.append("key = 'A'")
            out.append(f"text = 'Question {i}: the capital of France is ____. A) Paris FITB Paris city'")
        else:
            out.append(f"text = 'Question {i}: match them. A) one \\ uno B) two \\ dos C) three \\ tres'")
        out.append("")
    return "\n".join(out)


def score_file(kinds, attempts, rng, right_texts={}):
    # kinds: (kind, key, answer count) per question.
    widths = FIXED_WIDTHS + [TYPED if k in ("typed", "matching") else CHOICE for k, _, _ in kinds]
    length = sum(widths)
    header = struct.pack("<hhh", length, len(widths), attempts + 1) + bytes(widths)
    records = [header + b"\0" * (length - len(header))]
    for n in range(attempts):
        ability = rng.random()
        answers = []
        score = 0
        points = 0
        for kind, key, count in kinds:
            right = rng.random() < 0.2 + 0.7 * ability
            letters = "ABCDEFGHIJKLMNOPQRST"[:count]
            if kind == "survey":
                answers.append(" " + rng.choice(letters))
            elif kind == "choice":
                letter = key if right else rng.choice([l for l in letters if l != key])
                answers.append(("+" if right else "-") + letter)
                points += 1
                score += right
            elif kind == "typed":
                text = right_texts.get(key, "PARIS") if right else rng.choice(WRONG_WORDS[:5])
                answers.append((("+" if right else "-") + text).ljust(TYPED))
                points += 1
                score += right
            else:
                own = letters
                typed = own if right else "".join(rng.sample(own, len(own)))
                good = sum(a == b for a, b in zip(typed, own))
                answers.append((("+" if good == len(own) else "-") + typed).ljust(TYPED))
                points += len(own)
                score += good
        percent = (1000 * score + 4 * points) // (10 * points)
        name = f"STUDENT {n:05d}, A".ljust(20)[:20]
        fixed = name + f"{percent:3d}" + f"{points % 1000:3d}" + f"{score % 1000:3d}" + "05-14" + "10:30" + " " * 9
        record = (fixed + "".join(answers)).encode("ascii")
        assert len(record) == length
        records.append(record)
    return b"".join(records)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("folder")
    p.add_argument("--questions", type=int, default=350)
    p.add_argument("--attempts", type=int, default=32000)
    p.add_argument("--typed", type=int, default=0)
    p.add_argument("--matching", type=int, default=0)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--source")
    p.add_argument("--right-text", default="PARIS", help="the right typed answer (with --source)")
    p.add_argument("--wrong-texts", help="wrong typed answers, separated by commas")
    a = p.parse_args()
    if a.wrong_texts:
        WRONG_WORDS[:] = a.wrong_texts.split(",")
    folder = Path(a.folder)
    folder.mkdir(parents=True, exist_ok=True)
    if a.source:
        kinds = kinds_of_source(a.source)
        right = {key: a.right_text for _, key, _ in kinds}
    else:
        names = kinds_of(a.questions, a.typed, a.matching)
        kinds = [(k, LETTERS[i % 5] if k == "choice" else "A", 5 if k == "choice" else 3)
                 for i, k in enumerate(names, 1)]
        (folder / "quiz.toml").write_text(source_of(names))
        right = {}
    (folder / "QUIZ.SCR").write_bytes(score_file(kinds, a.attempts, random.Random(a.seed), right))


if __name__ == "__main__":
    main()
