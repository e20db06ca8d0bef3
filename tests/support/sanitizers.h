#pragma once

// ZD_SANITIZED is defined in builds with AddressSanitizer or ThreadSanitizer,
// which reserve terabytes of address space: tests that cap it skip the cap.
// g++ names them with __SANITIZE_*__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZD_SANITIZED 1
#endif
#endif
