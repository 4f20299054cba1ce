#pragma once

namespace store {

// What an Update would store: nothing, changes to the current record, or a new record.
enum class EditMode {
    None,
    Edit,
    Add,
};

} // namespace store
