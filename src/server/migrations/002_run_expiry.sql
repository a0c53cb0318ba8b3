-- Issued runs that are never submitted are pruned once they are older than the server's expiry: this
-- index finds them by age without reading the decided runs, which are kept for good.
CREATE INDEX runs_issued_age ON runs (issued_at) WHERE state = 'issued';
