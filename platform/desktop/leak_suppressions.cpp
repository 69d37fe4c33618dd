// The leak checker's suppressions, built into every sanitized program that
// starts SDL or fontconfig, so that it runs by hand as it does in the tests.
// Both leaks are made once, at start-up, inside the libraries; with ASan's
// default fast unwinder their stacks end in the library itself, so the
// library is the frame to name.
//
// SDL_Init connects to the session bus through libdbus, which keeps a
// 1032-byte read buffer to the end. FcInitLoadConfig keeps 288 bytes of the
// configuration it parses.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so.3\n"
         "leak:libfontconfig.so.1\n";
}

// Nothing to say at the end about the suppressions used.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
