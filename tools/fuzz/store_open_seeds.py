#!/usr/bin/env python3
"""Writes starting files for the store fuzzer into the folder given: stores of
our layout (small pages, so mutations reach every part), and files of other
layouts that must be refused untouched."""
import os
import sqlite3
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def make(name, statements, page_size=512, wal=False):
    path = os.path.join(out, name)
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    db = sqlite3.connect(path)
    db.execute(f"PRAGMA page_size = {page_size}")
    if wal:
        db.execute("PRAGMA journal_mode = WAL")
    for statement in statements:
        db.execute(statement)
    db.commit()
    if wal:
        db.execute("PRAGMA journal_mode = DELETE")
    db.close()


ours = "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
values = [
    "INSERT INTO preferences VALUES ('COINS', 120)",
    "INSERT INTO preferences VALUES ('POINTS', 98765)",
    "INSERT INTO preferences VALUES ('LAST_DATE', '06/30/2025 13:04:05')",
    "INSERT INTO preferences VALUES ('REWARD_STATUS', -1)",
]
make("ours_small_pages", [ours] + values)
make("ours_default_pages", [ours] + values, page_size=4096)
make("ours_once_wal", [ours] + values, wal=True)
make("ours_many_rows", [ours] + [f"INSERT INTO preferences VALUES ('K{i}', '{'v' * 40}')" for i in range(60)])
make("other_columns", ["CREATE TABLE preferences (name TEXT, amount INTEGER)"])
make("a_view", ["CREATE TABLE t (key TEXT, value)", "CREATE VIEW preferences AS SELECT * FROM t"])
make("no_unique_key", ["CREATE TABLE preferences (key TEXT, value)"])
make("with_index", [ours, "CREATE INDEX by_value ON preferences (value)"] + values)
