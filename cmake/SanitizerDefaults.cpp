// Linked into every executable of a sanitizer build.
//
// The leak checker's tracer reads a dynamic TLS block whose start falls 16 bytes into a page as
// carrying the header of glibc before 2.25, and takes the two words before it for the block's
// address and size. Since 2.25 there is no such header: a block the allocator happens to place
// there gives a range of garbage, and the tracer dies at exit after every test has passed
// ("Tracer caught signal 11", or "DTLS ... at 0x...1e01-0x...2f03"). Where blocks land depends on
// the allocation history, so it strikes some binaries on some machines every time and others
// never. Mesa's libraries, loaded after start, are what make such blocks here. GCC's runtime
// before version 14 has the fault; without the interception dynamic TLS is not scanned, and
// nothing of ours keeps memory there.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
