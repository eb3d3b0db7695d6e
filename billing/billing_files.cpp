/*
 * Holds the table of files the billing program works on, each a name paired with its record
 * layout, and publishes it as a read-only span.
 */
#include "billing/billing_files.hpp"

#include <array>

namespace zor::billing {
namespace {

using station::SharedFile;

const std::array LIST = {
    SharedFile{"accounts", &data::ACCOUNTS}, SharedFile{"agtsls", &data::AGTSLS},
    SharedFile{"drvrcont", &data::DRVRCONT}, SharedFile{"tlcar", &data::TLCAR},
    SharedFile{"brkcar", &data::BRKCAR},     SharedFile{"rates", &data::RATES},
    SharedFile{"labels", &data::LABELS},     SharedFile{"trlrtype", &data::TRLRTYPE},
    SharedFile{"orders", &data::ORDERS},     SharedFile{"orx", &data::ORX},
};

}  // namespace

// A view of LIST, not a copy; LIST lives as long as the program, so the span stays valid.
const std::span<const SharedFile> ZORBILL_FILES{LIST};

}  // namespace zor::billing
