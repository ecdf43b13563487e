// Under the sanitizers this binary runs without the leak checker: run by CTest, its tracer
// crashes at exit ("Tracer caught signal 11") after the tests pass, which no run by hand shows.
// Address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
