#include "register/register_location.h"

#include <algorithm>
#include <cstddef>

namespace tch::reg {
namespace {

constexpr std::string_view kMask = "***";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

void AddSecret(RegisterLocation& location, std::string_view written) {
  if (written.empty()) return;
  for (std::string spelling : {std::string(written), PercentDecoded(written)}) {
    if (std::ranges::find(location.secrets, spelling) == location.secrets.end())
      location.secrets.push_back(std::move(spelling));
  }
}

// The URI with the password of its user information and of a "password"
// parameter masked; the spellings of the password go to `location`.
std::string MaskedUri(std::string_view uri, RegisterLocation& location) {
  std::string shown(uri.substr(0, kPostgresqlPrefix.size()));
  std::string_view rest = uri.substr(kPostgresqlPrefix.size());
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?"), rest.size());
  const std::string_view authority = rest.substr(0, authorityEnd);
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userInfo = authority.substr(0, at);
    if (const std::size_t colon = userInfo.find(':'); colon != std::string_view::npos) {
      AddSecret(location, userInfo.substr(colon + 1));
      shown.append(userInfo.substr(0, colon + 1)).append(kMask);
    } else {
      shown.append(userInfo);
    }
    shown.append(authority.substr(at));
  } else {
    shown.append(authority);
  }
  rest.remove_prefix(authorityEnd);
  const std::size_t query = rest.find('?');
  shown.append(rest.substr(0, query));
  if (query == std::string_view::npos) return shown;
  std::string_view parameters = rest.substr(query + 1);
  shown.push_back('?');
  bool first = true;
  while (true) {
    const std::size_t amp = parameters.find('&');
    const std::string_view parameter = parameters.substr(0, amp);
    if (!first) shown.push_back('&');
    first = false;
    const std::size_t eq = parameter.find('=');
    if (eq != std::string_view::npos && PercentDecoded(parameter.substr(0, eq)) == "password") {
      AddSecret(location, parameter.substr(eq + 1));
      shown.append(parameter.substr(0, eq + 1)).append(kMask);
    } else {
      shown.append(parameter);
    }
    if (amp == std::string_view::npos) break;
    parameters.remove_prefix(amp + 1);
  }
  return shown;
}

}  // namespace

RegisterLocation LocateRegister(std::string_view argument) {
  RegisterLocation location;
  if (argument.starts_with(kPostgresqlPrefix)) {
    location.backend = Backend::kPostgresql;
    location.uri = std::string(argument);
    location.shownName = MaskedUri(argument, location);
  } else {
    location.backend = Backend::kSqlite;
    location.file = std::filesystem::path(std::string(argument));
    location.shownName = std::string(argument);
  }
  return location;
}

std::string WithoutSecrets(std::string text, const RegisterLocation& location) {
  for (const std::string& secret : location.secrets) {
    if (secret.empty()) continue;
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kMask.size()))
      text.replace(at, secret.size(), kMask);
  }
  return text;
}

std::string SqliteUri(const std::filesystem::path& file, std::string_view query) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(file).lexically_normal().string()) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                       c == '~' || c == '/';
    if (plain) {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      uri.push_back(kHex[byte >> 4]);
      uri.push_back(kHex[byte & 0xF]);
    }
  }
  if (!query.empty()) uri.append("?").append(query);
  return uri;
}

}  // namespace tch::reg
