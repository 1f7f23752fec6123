#include "frmListMaker.h"

// Placeholder until the list maker's window lands: nothing is changed.
std::optional<std::string> frmListMaker::EditList(QWidget*, const std::string&,
                                                  const std::string&) {
    return std::nullopt;
}
