#pragma once

#include <QString>

#include <stdexcept>
#include <utility>

// The program's error classes. The error report explains an error by the name
// of its class, so every class knows its own name; the hierarchy follows the
// run-time library names the explanations are written for.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    const QString& message() const { return message_; }
    virtual const char* className() const { return "Exception"; }

private:
    QString message_;
};

#define RODAVO_DECLARE_EXCEPTION(Name, Base)                                                       \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        const char* className() const override { return #Name; }                                   \
    };

RODAVO_DECLARE_EXCEPTION(EAbort, Exception)
RODAVO_DECLARE_EXCEPTION(EAbstractError, Exception)
RODAVO_DECLARE_EXCEPTION(EBitsError, Exception)
RODAVO_DECLARE_EXCEPTION(ECommonCalendarError, Exception)
RODAVO_DECLARE_EXCEPTION(EDateTimeError, ECommonCalendarError)
RODAVO_DECLARE_EXCEPTION(EMonthCalError, ECommonCalendarError)
RODAVO_DECLARE_EXCEPTION(EConversionError, Exception)
RODAVO_DECLARE_EXCEPTION(EConvertError, Exception)
RODAVO_DECLARE_EXCEPTION(EDatabaseError, Exception)

// An error of the database engine. The result code, when known, is the
// engine's extended one (SQLITE_BUSY, SQLITE_READONLY_DBMOVED, ...): the
// error report tells by it the conditions the user can mend from those that
// are faults of the program. An error of a connection's statement also
// names the connection's file and the system's error number behind the
// engine's result (ENOSPC behind a full disk), when the engine gave one.
class ESQLDatabaseError : public EDatabaseError {
public:
    explicit ESQLDatabaseError(const QString& message, int resultCode = 0,
                               QString databaseFile = {}, int systemError = 0)
        : EDatabaseError(message), resultCode_(resultCode),
          databaseFile_(std::move(databaseFile)), systemError_(systemError) {}
    const char* className() const override { return "ESQLDatabaseError"; }
    int resultCode() const { return resultCode_; }
    const QString& databaseFile() const { return databaseFile_; }
    int systemError() const { return systemError_; }

private:
    int resultCode_;
    QString databaseFile_;
    int systemError_;
};

RODAVO_DECLARE_EXCEPTION(EExternal, Exception)
RODAVO_DECLARE_EXCEPTION(EAccessViolation, EExternal)
RODAVO_DECLARE_EXCEPTION(EControlC, EExternal)
RODAVO_DECLARE_EXCEPTION(EExternalException, EExternal)
RODAVO_DECLARE_EXCEPTION(EIntError, EExternal)
RODAVO_DECLARE_EXCEPTION(EDivByZero, EIntError)
RODAVO_DECLARE_EXCEPTION(EIntOverflow, EIntError)
RODAVO_DECLARE_EXCEPTION(ERangeError, EIntError)
RODAVO_DECLARE_EXCEPTION(EMathError, EExternal)
RODAVO_DECLARE_EXCEPTION(EInvalidArgument, EMathError)
RODAVO_DECLARE_EXCEPTION(EInvalidOp, EMathError)
RODAVO_DECLARE_EXCEPTION(EOverflow, EMathError)
RODAVO_DECLARE_EXCEPTION(EUnderflow, EMathError)
RODAVO_DECLARE_EXCEPTION(EZeroDivide, EMathError)
RODAVO_DECLARE_EXCEPTION(EStackOverflow, Exception)
RODAVO_DECLARE_EXCEPTION(EHeapException, Exception)
RODAVO_DECLARE_EXCEPTION(EInvalidPointer, EHeapException)
RODAVO_DECLARE_EXCEPTION(EOutOfMemory, EHeapException)
RODAVO_DECLARE_EXCEPTION(EInOutError, Exception)
RODAVO_DECLARE_EXCEPTION(EInvalidCast, Exception)
RODAVO_DECLARE_EXCEPTION(EInvalidOperation, Exception)
RODAVO_DECLARE_EXCEPTION(EMenuError, Exception)
RODAVO_DECLARE_EXCEPTION(EOSError, Exception)
RODAVO_DECLARE_EXCEPTION(EParserError, Exception)
RODAVO_DECLARE_EXCEPTION(EPrinter, Exception)
RODAVO_DECLARE_EXCEPTION(EPropertyError, Exception)
RODAVO_DECLARE_EXCEPTION(EPropReadOnly, EPropertyError)
RODAVO_DECLARE_EXCEPTION(EPropWriteOnly, EPropertyError)
RODAVO_DECLARE_EXCEPTION(EThread, Exception)
RODAVO_DECLARE_EXCEPTION(EVariantError, Exception)

#undef RODAVO_DECLARE_EXCEPTION

// The class name and message of the exception being handled, for catch-all
// blocks: our own classes report their name, std::bad_alloc is
// "EOutOfMemory", any other standard exception "Exception", anything else
// "Exception" with a generic message; an engine error also its result code.
// Call only inside a catch block.
struct CaughtError {
    QString className;
    QString message;
    int resultCode = 0;
};
CaughtError currentError();
