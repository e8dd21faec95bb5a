# widgets: see below
