#pragma once

// A device's progress in an enabling batch.
enum class Phase {
    queued,
    working,
    enabled,
    failed,
};
