# widgets: filled in below
