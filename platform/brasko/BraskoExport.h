#pragma once

#define BRASKO_API __attribute__((visibility("default")))
