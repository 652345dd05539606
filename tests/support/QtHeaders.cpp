// The unit that parses Qt's headers for the test programs once (see
// tests/CMakeLists.txt); it compiles nothing of its own.
