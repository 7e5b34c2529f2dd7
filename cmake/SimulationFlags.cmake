# The simulation must give the same bits with every compiler and on every CPU (a replay is
# checked by re-playing it, on another machine too). Floating point is kept exactly as written:
# no fused multiply-adds (GCC and clang contract a*b+c into one rounding on AArch64 and on x86
# with FMA; clang does by default), no fast-math. Every target of the tree gets it, so nothing
# the simulation calls (engine, runtime, tables) is compiled another way.
add_compile_options(-ffp-contract=off -fno-fast-math)
