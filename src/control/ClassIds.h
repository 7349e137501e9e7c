#pragma once

// The identifiers by which COM knows the library. The type library is compiled with this file too.

#define SKRIVO2_LIBRARY_ID "b7c1e4a0-5d38-4f6b-9a27-3e80c6d1f452"
#define SKRIVO2_DISPATCH_ID "b7c1e4a1-5d38-4f6b-9a27-3e80c6d1f452"
#define SKRIVO2_EVENTS_ID "b7c1e4a2-5d38-4f6b-9a27-3e80c6d1f452"
#define SKRIVO2_CONTROL_ID "b7c1e4a3-5d38-4f6b-9a27-3e80c6d1f452"
#define SKRIVO2_PROPERTY_PAGE_ID "b7c1e4a4-5d38-4f6b-9a27-3e80c6d1f452"
