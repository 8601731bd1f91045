#!/usr/bin/env python3
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import touch_stream_seeds
touch_stream_seeds.main(sys.argv[1])
