// The engine's unit tests live in the files beside this one.
