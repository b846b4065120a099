<?php
// The source path a test put into ../store/path.txt, in Base64.
require __DIR__ . '/curator.php';
$p = @file_get_contents("$store/path.txt");
if ($p === false) reply(['Nothing' => '']);
reply(['Path' => base64_encode($p)]);
