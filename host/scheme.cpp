/*
 * Answers the page's requests for the app scheme out of the embedded assets. registerAppScheme
 * hands `serve` to WebKit, which then calls it for requests under that scheme; `serve` looks the
 * path up and finishes the request with either an error or a complete response. No state is kept
 * between requests.
 */
#include "host/scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "host/ui_assets.h"

namespace quorvel::host {
namespace {

void serve(WebKitURISchemeRequest* request, gpointer /*unused*/) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A null path is looked up as "/", so findAsset gets a real string in either case.
  std::optional<Asset> asset = findAsset(path != nullptr ? path : "/");
  if (!asset) {
    g_autoptr(GError) error =
        g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s não faz parte da interface", path != nullptr ? path : "");
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  // The content moves to the heap because WebKit may read the stream after this function has
  // returned. The GBytes owns the string from here and deletes it when its last reference goes.
  auto* bytes = new std::string(std::move(asset->bytes));
  const gsize size = bytes->size();
  g_autoptr(GBytes) body = g_bytes_new_with_free_func(
      bytes->data(), size, [](gpointer owned) { delete static_cast<std::string*>(owned); }, bytes);
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(body);
  g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, asset->contentType.c_str());
  // WebKit reads the type from the headers as well; without it module scripts are refused.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset->contentType.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
}

}  // namespace

void registerAppScheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace quorvel::host
