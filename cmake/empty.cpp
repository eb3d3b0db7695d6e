// placeholder translation unit for a library folder that holds headers only
