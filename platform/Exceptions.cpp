// The exception family's virtual functions, defined once.
#include "platform/Exceptions.h"

// Gives the base class and the ten classes derived from it their destructors and the class names
// that reports show.
Exception::~Exception() = default;
const char* Exception::what() const noexcept { return FMessage.c_str(); }
const char* Exception::ClassName() const { return "Exception"; }

// #Name spells the argument as text, so EThread reports "EThread"; a class declared in the header
// needs its line below to link.
#define PELMORA_EXCEPTION_MEMBERS(Name) \
  Name::~Name() = default;              \
  const char* Name::ClassName() const { return #Name; }

PELMORA_EXCEPTION_MEMBERS(EListError)
PELMORA_EXCEPTION_MEMBERS(EFOpenError)
PELMORA_EXCEPTION_MEMBERS(EThread)
PELMORA_EXCEPTION_MEMBERS(EOSError)
PELMORA_EXCEPTION_MEMBERS(EAbort)
PELMORA_EXCEPTION_MEMBERS(ERegistryException)
PELMORA_EXCEPTION_MEMBERS(EConfigError)
PELMORA_EXCEPTION_MEMBERS(EInvalidGraphic)
PELMORA_EXCEPTION_MEMBERS(EResNotFound)
PELMORA_EXCEPTION_MEMBERS(EInvalidOperation)
