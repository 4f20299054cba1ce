#pragma once

#include "runtime/run_time_error.h"
#include "store/store_error.h"

#include <utility>

namespace controls {

// The numbered run-time error that a failure of the diary database stands for.
runtime::RunTimeError toRunTimeError(const store::StoreError &error);

// Runs a store operation, turning its failure into the program's run-time error.
template<typename Operation> decltype(auto) translatingStoreErrors(Operation &&operation)
{
    try {
        return std::forward<Operation>(operation)();
    } catch (const store::StoreError &error) {
        throw toRunTimeError(error);
    }
}

} // namespace controls
