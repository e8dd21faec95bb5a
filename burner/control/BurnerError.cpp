/*
 * Rethrows the exception being handled and maps it to a number and text: a BurnerError keeps its
 * own, range errors give 9, allocation failures 7, anything else 5.
 */
#include "burner/control/BurnerError.h"

#include <new>

namespace tavrin {

ErrorReport CurrentErrorReport() {
    try {
        // A bare rethrow needs an active exception; called outside a catch block it ends the
        // program through std::terminate.
        throw;
    } catch (const BurnerError& e) {
        return {e.Number(), e.what()};
    } catch (const std::out_of_range&) {
        return {9, "Subscript out of range"};
    } catch (const std::bad_alloc&) {
        return {7, "Out of memory"};
    } catch (const std::exception& e) {
        return {5, e.what()};
    } catch (...) {
        return {5, "Unexpected failure"};
    }
}

}  // namespace tavrin
