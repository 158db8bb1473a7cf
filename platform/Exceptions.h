#pragma once
// The exception family of the system. Reports show the class name and the
// message, so every class says its own name.
#include <exception>
#include <string>

// The virtual functions are defined in Exceptions.cpp, once for all: inline
// ones would be emitted in every file that throws or catches the class.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  ~Exception() override;
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override;
  virtual const char* ClassName() const;

 private:
  std::string FMessage;
};

#define PELMORA_EXCEPTION_CLASS(Name, Base) \
  class Name : public Base {                \
   public:                                  \
    using Base::Base;                       \
    ~Name() override;                       \
    const char* ClassName() const override; \
  }

// A list was asked for an index it does not hold.
PELMORA_EXCEPTION_CLASS(EListError, Exception);
// A file exists but cannot be opened or read.
PELMORA_EXCEPTION_CLASS(EFOpenError, Exception);
// A thread could not be created or configured.
PELMORA_EXCEPTION_CLASS(EThread, Exception);
// A system call failed where failure matters.
PELMORA_EXCEPTION_CLASS(EOSError, Exception);
// Silent abort: the standard report shows nothing for it.
PELMORA_EXCEPTION_CLASS(EAbort, Exception);
// A registry value exists but cannot be read as asked.
PELMORA_EXCEPTION_CLASS(ERegistryException, Exception);
// The configuration asks for something the program refuses to build.
PELMORA_EXCEPTION_CLASS(EConfigError, Exception);
// A picture file that is missing, unreadable, of a kind the program does
// not know, or whose content does not match its kind.
PELMORA_EXCEPTION_CLASS(EInvalidGraphic, Exception);
// A resource the program needs is not in its file.
PELMORA_EXCEPTION_CLASS(EResNotFound, Exception);
// An operation that the object's state does not allow (showing a form
// modally that is already showing).
PELMORA_EXCEPTION_CLASS(EInvalidOperation, Exception);
