// Keeps the statically linked C++ runtime small.
//
// libstdc++ reports misuse of its containers through the std::__throw_*
// functions. Its own versions build std::logic_error and friends, whose
// copy-on-write strings drag two complete instantiations of std::string
// (about 60 KB) into every static program. Ours raise the system's own
// exception instead: callers still get an error they can catch, and the run
// loop still ends an action that hit one. Only the Windows programs use
// these; a dynamically linked build keeps the library's.
#include <cstdlib>
#include <new>

#include "platform/Exceptions.h"

namespace {
[[noreturn]] void RaiseRuntimeError(const char* what) { throw Exception(std::string("Internal error: ") + what); }
}  // namespace

namespace std {
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_array_new_length(); }
// A string or vector beyond what can be allocated is out of memory.
// (In parentheses: SmallString.h makes the name a macro for its callers.)
void(__throw_length_error)(const char*) { throw std::bad_alloc(); }
void __throw_logic_error(const char* what) { RaiseRuntimeError(what); }
void __throw_out_of_range(const char* what) { RaiseRuntimeError(what); }
void __throw_out_of_range_fmt(const char* format, ...) { RaiseRuntimeError(format); }
void __throw_invalid_argument(const char* what) { RaiseRuntimeError(what); }
void __throw_range_error(const char* what) { RaiseRuntimeError(what); }
void __throw_domain_error(const char* what) { RaiseRuntimeError(what); }
void __throw_runtime_error(const char* what) { RaiseRuntimeError(what); }
void __throw_overflow_error(const char* what) { RaiseRuntimeError(what); }
void __throw_underflow_error(const char* what) { RaiseRuntimeError(what); }
void __throw_bad_cast() { RaiseRuntimeError("bad cast"); }
void __throw_bad_typeid() { RaiseRuntimeError("bad typeid"); }
void __throw_bad_exception() { RaiseRuntimeError("bad exception"); }
}  // namespace std

// The default terminate handler demangles the exception's type name and
// brings a 45 KB demangler along. The program body catches everything, so
// reaching terminate is a fault in any case: end at once.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
