// The HTTP host's address rule: port 443 is asked for over TLS whatever the scheme says.
#include "Host/Http/Http.h"

#include <gtest/gtest.h>

namespace curl_http_test {
TEST(HttpRequestedUrl, Port443MeansTls)
{
    struct Case {
        const char* url;
        const char* requested;
    };
    for (const Case& c : {Case{"http://example.invalid:443/a?b=1", "https://example.invalid:443/a?b=1"},
                          Case{"HTTP://example.invalid:443", "https://example.invalid:443/"},
                          Case{"http://example.invalid:4430/a", "http://example.invalid:4430/a"},
                          Case{"http://example.invalid/a", "http://example.invalid/a"},
                          Case{"https://example.invalid:8443/a", "https://example.invalid:8443/a"},
                          Case{"not an address", "not an address"}})
        EXPECT_EQ(Host::Http_RequestedUrl(c.url), c.requested) << c.url;
}
} // namespace curl_http_test
