#!/usr/bin/env python3
"""Writes a quiz source and a score file of many attempts for the report
benchmarks (report_cost.sh): QUESTIONS questions, most of them choice
questions, with TYPED fill-in and MATCHING matching questions among them,
and ATTEMPTS recorded attempts whose answers depend on a made-up ability, so
that the figures have a spread and the discrimination index some meaning.

usage: make_report_data.py FOLDER [--questions 350] [--attempts 32000]
                           [--typed 0] [--matching 0] [--seed 1]
Writes FOLDER/quiz.toml and FOLDER/QUIZ.SCR.
"""
import argparse
import random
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


def score_file(kinds, attempts, rng):
    widths = FIXED_WIDTHS + [CHOICE if k == "choice" else TYPED for k in kinds]
    length = sum(widths)
    header = struct.pack("<hhh", length, len(widths), attempts + 1) + bytes(widths)
    records = [header + b"\0" * (length - len(header))]
    for n in range(attempts):
        ability = rng.random()
        answers = []
        score = 0
        points = 0
        for i, kind in enumerate(kinds, 1):
            right = rng.random() < 0.2 + 0.7 * ability
            if kind == "choice":
                key = LETTERS[i % 5]
                letter = key if right else rng.choice([l for l in LETTERS if l != key])
                answers.append(("+" if right else "-") + letter)
                points += 1
                score += right
            elif kind == "typed":
                text = "PARIS" if right else rng.choice(WRONG_WORDS[:5])
                answers.append((("+" if right else "-") + text).ljust(TYPED))
                points += 1
                score += right
            else:
                letters = "ABC" if right else "".join(rng.sample("ABC", 3))
                good = sum(a == b for a, b in zip(letters, "ABC"))
                answers.append((("+" if good == 3 else "-") + letters).ljust(TYPED))
                points += 3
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
    a = p.parse_args()
    folder = Path(a.folder)
    folder.mkdir(parents=True, exist_ok=True)
    kinds = kinds_of(a.questions, a.typed, a.matching)
    (folder / "quiz.toml").write_text(source_of(kinds))
    (folder / "QUIZ.SCR").write_bytes(score_file(kinds, a.attempts, random.Random(a.seed)))


if __name__ == "__main__":
    main()
