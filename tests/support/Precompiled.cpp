// The source of the tests' precompiled headers: a target needs one file to build them with.
