#pragma once

// The "mailto:" link opened when the mail client cannot take the bug report.

#include <string>
#include <string_view>

namespace velmora {

// Every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) and outside
// `keep` as "%XX" (upper-case hex), so the text reaches the mail client as
// one literal field whatever it holds (spaces, "&", "?", "#", non-ASCII).
std::string percentEncode(std::string_view text, std::string_view keep = "");

// "mailto:<address>?subject=Velmora Bug Report&body=Please attach the file
// <logPath>, thank you !", address, subject and body each percent-encoded.
std::string bugReportMailLink(const std::string& address, const std::string& logPath);

}  // namespace velmora
