#pragma once
// The invoices of a billing run: one 66-line page per order through the report frame, in
// one print job to the chosen device. Each page: the company heading, "INVOICE", the PRO
// number and bill date, the bill-to party's name and address, shipper and consignee, the
// papers and what was shipped, the dates, the charges, the total, what was paid and the
// balance due.
#include <cstdint>
#include <vector>

#include "reports/report_frame.hpp"
#include "station/station.hpp"

namespace zor::billing {

// The orders at these record positions, in this order; false when the run was stopped or
// could not be printed.
bool printInvoices(station::Station& st, reports::ReportEnv& env, const std::vector<std::int32_t>& positions);

}  // namespace zor::billing
