// The measurement engine.
