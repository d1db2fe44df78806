/*
 * Rethrows the exception being handled and sorts it by type into a name, a message and, for engine
 * errors, a result code.
 */
#include "core/exceptions.h"

#include <exception>
#include <new>

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

CaughtError currentError() {
    try {
        // Handlers go from derived to base: Exception placed first would lose the engine's result
        // code, std::exception first would hide std::bad_alloc.
        throw;
    } catch (const ESQLDatabaseError& e) {
        return {QString::fromLatin1(e.className()), e.message(), e.resultCode()};
    } catch (const Exception& e) {
        return {QString::fromLatin1(e.className()), e.message()};
    } catch (const std::bad_alloc&) {
        return {QStringLiteral("EOutOfMemory"), QStringLiteral("Out of memory")};
    } catch (const std::exception& e) {
        return {QStringLiteral("Exception"), QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {QStringLiteral("Exception"), QStringLiteral("Unknown error")};
    }
}
