// What the desktop (libcurl) and the browser (fetch) web clients share: the URL rule and how what arrived
// becomes a result.
#pragma once
#include <cstddef>
#include <string>

#include "engine/WebClient.h"

namespace eng::webclient {

/// Only http:// and https:// URLs are fetched (the scheme in any case).
bool IsWebUrl(const std::string& url);

/// Sets `ok` and `error` from what arrived (status and body already in `r`): a body over `maxBytes`
/// fails first, then a transport error (empty when none), then a status outside 2xx ("HTTP <code>").
void Conclude(WebResult& r, bool tooBig, std::size_t maxBytes, const std::string& transportError);

}  // namespace eng::webclient
