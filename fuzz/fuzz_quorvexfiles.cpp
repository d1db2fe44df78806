// The Quorvex fuel, service and payment files: see importfuzz.h.
#include "importfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    importfuzz::run(
        data, size,
        {ImportKind::QuorvexFuel, ImportKind::QuorvexService, ImportKind::QuorvexPayment});
    return 0;
}
