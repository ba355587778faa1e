// Marks functions that are compiled for the x86 vector instructions (AVX2)
// while the rest of the program is not; they run only after
// vectorInstructionsAvailable() has said yes.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define QUARNEL_VECTORS 1
#define QUARNEL_AVX2 __attribute__((target("avx2")))
#define QUARNEL_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
// Everything it calls is inlined into it, compiled for AVX2 too.
#define QUARNEL_AVX2_FLATTEN __attribute__((target("avx2"), flatten))
#else
#define QUARNEL_VECTORS 0
#endif
