# Every fuzz target and what it links. Read by fuzz/CMakeLists.txt (libFuzzer programs) and by
# tests/fuzz_replay (the corpus replay in the normal test build), each with its own
# cc_add_fuzzer.
cc_add_fuzzer(Csv LIBS game_data engine)
cc_add_fuzzer(SaveRecord LIBS game_online platform engine)
cc_add_fuzzer(PackedText LIBS game_runtime codec)
cc_add_fuzzer(InputScript LIBS engine)
cc_add_fuzzer(Settings LIBS comboclimb_app platform)
cc_add_fuzzer(PreferenceFile LIBS engine)
cc_add_fuzzer(ServerAnswer LIBS game_online platform engine PkgConfig::HTTPLIB)
cc_add_fuzzer(Replay LIBS game)
if(CC_WITH_SERVER)
  cc_add_fuzzer(ServerRequest LIBS server_core)
  cc_add_fuzzer(Jwt LIBS server_core OpenSSL::Crypto)
  cc_add_fuzzer(ServerFields LIBS server_core)
  cc_add_fuzzer(HttpFrontend LIBS server_core)
endif()
