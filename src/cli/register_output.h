#pragma once

// What the register commands print: the list of channels, a channel's card,
// its history and the register report, as text for people (Russian, dates
// as 18.12.2026), JSON (one array of objects; dates as 2026-12-18), CSV for
// a spreadsheet (UTF-8 with a byte-order mark, ';', CR LF) and, for the
// report, one self-contained HTML file.

#include <string>
#include <string_view>
#include <vector>

#include "register/register_records.h"

namespace tch::cli {

enum class ListingFormat { kText, kJson, kCsv, kHtml };

std::string ChannelListOutput(const std::vector<reg::ChannelRow>& rows, ListingFormat format);
std::string ChannelCardOutput(const reg::ChannelCard& card, ListingFormat format);
std::string HistoryOutput(const std::string& designation,
                          const std::vector<reg::SessionRecord>& sessions, ListingFormat format);
std::string ReportOutput(const reg::RegisterReport& report, ListingFormat format);

}  // namespace tch::cli
