// The in-memory fields and boxes (pages/memoryfields.h) under the names the tests use.
#pragma once

#include <string>
#include <vector>

#include "pages/memoryfields.h"

namespace tavelin::testing
{

using tavelin::MemoryBox;
using tavelin::MemoryBusy;
using tavelin::MemoryField;

using Lines = std::vector<std::string>;

} // namespace tavelin::testing
