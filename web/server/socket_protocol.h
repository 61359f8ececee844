// The page's protocol: every request is checked first (request_check.h),
// then its HTTP requests go to http_files.h; its WebSocket carries one
// session. Each WebSocket that passes the checks gets a quiz program (or,
// when the server is stopping, full or cannot start one, is closed with
// code 4001 and the text the page shows). The browser's messages are keys,
// at most 4 KiB each (more closes it with 1009 "Too much input at once."),
// a text message whole UTF-8 (else 1007 "Text that is not UTF-8."); the
// program's output goes out in binary frames cut at
// whole UTF-8 sequences; when the program has ended the connection closes
// with 1000 and "The quiz program has ended. Reload to start again.". With
// an idle timeout a session without a key for that long is hung up; a
// closed tab hangs its program up.
#pragma once

#include <libwebsockets.h>

namespace velmar::web {

// The lws protocol of the page's connections, HTTP and WebSocket.
lws_protocols page_protocol();

}  // namespace velmar::web
