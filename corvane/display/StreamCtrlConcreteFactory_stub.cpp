// Stand-in until the players are built: creates nothing.
#include "corvane/display/StreamCtrlConcreteFactory.h"

CStreamCtrlConcreteFactory::CStreamCtrlConcreteFactory() = default;
CStreamCtrlConcreteFactory::~CStreamCtrlConcreteFactory() = default;
