-- The online boards: anonymous players, issued runs, verified scores and each player's best per board.
CREATE TABLE players (
    id          BIGSERIAL PRIMARY KEY,
    token_hash  TEXT NOT NULL,                  -- SHA-256 (hex) of the secret token; the token itself is never kept
    created_at  TIMESTAMPTZ NOT NULL DEFAULT now()
);

CREATE TABLE runs (
    id              TEXT PRIMARY KEY,           -- 32 hex digits, random
    player_id       BIGINT NOT NULL REFERENCES players (id),
    board           TEXT NOT NULL,              -- 'classic' or 'daily'
    seed            BIGINT NOT NULL,
    board_keys      TEXT NOT NULL,              -- the board keys an accepted score counts on, space-separated
    state           TEXT NOT NULL DEFAULT 'issued' CHECK (state IN ('issued', 'accepted', 'rejected')),
    issued_at       TIMESTAMPTZ NOT NULL DEFAULT now(),
    decided_at      TIMESTAMPTZ,
    claimed_score   INTEGER,
    score           INTEGER,
    drops           INTEGER,
    submission_hash TEXT,                       -- SHA-256 (hex) of the decided submission, to answer a retry the same
    reason          TEXT
);
CREATE INDEX runs_player ON runs (player_id, issued_at);

-- One row per accepted run: a run counts once, whatever the retries.
CREATE TABLE scores (
    run_id      TEXT PRIMARY KEY REFERENCES runs (id),
    player_id   BIGINT NOT NULL REFERENCES players (id),
    score       INTEGER NOT NULL,
    accepted_at TIMESTAMPTZ NOT NULL DEFAULT now()
);

-- Each player's best on each board key ('classic', 'classic-week:2027-W01', 'daily:2027-01-03').
CREATE TABLE bests (
    board_key   TEXT NOT NULL,
    player_id   BIGINT NOT NULL REFERENCES players (id),
    score       INTEGER NOT NULL,
    run_id      TEXT NOT NULL REFERENCES runs (id),
    achieved_at TIMESTAMPTZ NOT NULL DEFAULT now(),
    PRIMARY KEY (board_key, player_id)
);
CREATE INDEX bests_rank ON bests (board_key, score DESC, achieved_at);
