target_sources(ZELGuiApplication PRIVATE
  include/zel/EngineProtocolInterface.h
  include/zel/REICallbackInterface.h
  include/zel/MessageValidatorIF.h
  include/zel/RemoteEngineProtocol.h
  include/zel/EngineStarter.h
  src/engine/EngineReply.h
  src/engine/EngineReply.cpp
  src/engine/RemoteEngineProtocol.cpp
  src/engine/EngineStarter.cpp
)
