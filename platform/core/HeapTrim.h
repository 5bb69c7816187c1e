#pragma once

namespace br {

// Hands the heap's free pages back to the system. The allocator keeps what a level freed to
// serve the next one, so resident memory follows the largest level seen and the scatter of
// what is free rather than what is in use; after a level load the freed part is given back.
// Costs a fraction of a millisecond; changes no allocation the program makes.
class HeapTrim {
public:
    static void ReturnFreePages();
};

}   // namespace br
