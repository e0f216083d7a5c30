// The script read for an empty script path: it does nothing.
