// The source through which the shared precompiled headers are built; it holds no code of its own.
