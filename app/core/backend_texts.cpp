// The engine's and the system's fixed messages that backendText() looks up,
// listed so that the translation tools carry them into the catalogues.
#include "app/core/backend_text.h"

#include <QtGlobal>

namespace corvane::app {
namespace {

[[maybe_unused]] constexpr const char* kBackendTexts[] = {
    // The engine's own.
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "All ICMP sequence numbers are in use"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "No Wi-Fi adapter is available"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "The Wi-Fi radio is turned off"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "The Wi-Fi scan failed"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "Starting a scan needs the CAP_NET_ADMIN capability; showing the networks "
                      "the system saw last"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "Wi-Fi adapters aren't supported by this backend"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "Wi-Fi scanning isn't supported by this backend"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Not a DNS message"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "The message is shorter than a DNS header."),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "The message ends within its records, or one of them is malformed."),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "The message that came back is no response: its QR bit is clear."),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "The query holds a line break or another control character."),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "The response has neither a question nor an error code."),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "The server closed the connection before it answered."),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Out of memory"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "There's no route to the address"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "The system didn't answer the route lookup"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "A blackhole route drops the traffic"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "This system keeps no DNS cache to flush"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "The Wi-Fi scan is still pending in the system; no new scan was started"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Object not found"),
    // What to do where ICMP is refused; %1 is the program's path.
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "Allow ping sockets (sudo sysctl -w net.ipv4.ping_group_range=\"0 "
                      "2147483647\") or give the program the raw-socket capability (sudo setcap "
                      "cap_net_raw+ep %1)."),
    // The C library's English texts of the errors the backends meet.
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Operation not permitted"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "No such file or directory"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Interrupted system call"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Input/output error"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Bad file descriptor"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Resource temporarily unavailable"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Cannot allocate memory"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Permission denied"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Device or resource busy"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "File exists"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "No such device"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "No such device or address"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Invalid argument"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Too many open files in system"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Too many open files"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "No space left on device"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Broken pipe"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Function not implemented"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Message too long"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Protocol error"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Protocol not available"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Protocol not supported"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Operation not supported"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Address family not supported by protocol"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Address already in use"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Cannot assign requested address"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Network is down"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Network is unreachable"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Software caused connection abort"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Connection reset by peer"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "No buffer space available"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Connection timed out"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Connection refused"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Host is down"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "No route to host"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Operation not possible due to RF-kill"),
    // The resolver's, where the C library has no German texts of its own.
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Temporary failure in name resolution"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Name or service not known"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "No address associated with hostname"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Non-recoverable failure in name resolution"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Address family for hostname not supported"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Memory allocation failure"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "System error"),
};

// The engine's and the backends' messages that carry values, %1 and %2 in
// their places, numbered in the order they come.
constexpr const char* kBackendTextShapes[] = {
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Couldn't open an ICMP socket: %1"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Couldn't set the TTL: %1"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Couldn't set the hop limit: %1"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "Don't Fragment isn't available: %1"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "thread constructor failed: %1"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "%1 failed with exit status %2"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "error %1"),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "The response carries ID %1, not the query's ID %2."),
    QT_TRANSLATE_NOOP("corvane::app::BackendText",
                      "The response holds %1 questions, not the query's one."),
    QT_TRANSLATE_NOOP("corvane::app::BackendText", "The response is about %1, not %2."),
};

} // namespace

std::span<const char* const> backendTextShapes() {
    return kBackendTextShapes;
}

} // namespace corvane::app
